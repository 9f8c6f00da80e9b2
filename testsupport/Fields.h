#pragma once
// The fields of a plain struct (an aggregate: Tplayerfields, Tteamfields ...) one by one,
// with their names, so that a test walks every field without a list of them: a field
// added to the struct is walked too.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace fields {

namespace detail {

// Stands for an initializer of any field.
struct anyfield {
    template <class T>
    operator T&() const;
};

template <class T, std::size_t... I>
consteval bool takes(std::index_sequence<I...>) {
    return requires { T{(void(I), anyfield{})...}; };
}

// Room for a T that is never made: only the addresses of its fields are taken, at compile
// time, and nothing is ever read or ended there.
template <class T>
union holder {
    char none;
    T value;
    constexpr holder() : none() {}
    ~holder() {}
};
template <class T>
inline holder<T> probe;

// A field's address, wrapped: clang takes the address of a subobject as a template
// argument only inside a class value, and GCC names it the same way either way.
template <class T>
struct address {
    T* field;
};
template <class T>
constexpr address<T> addressof(T& field) {
    return {&field};
}

template <auto Field>
consteval std::string_view signature() {
    return __PRETTY_FUNCTION__;
}

}  // namespace detail

// The number of fields of the aggregate T.
template <class T, std::size_t N = 0>
consteval std::size_t count() {
    static_assert(std::is_aggregate_v<T>);
    if constexpr (N < 25 && detail::takes<T>(std::make_index_sequence<N + 1>{}))
        return count<T, N + 1>();
    else
        return N;
}

// References to every field of t, in declaration order.
template <class T>
constexpr auto tie(T& t) {
    constexpr std::size_t n = count<std::remove_cv_t<T>>();
    static_assert(n >= 1 && n <= 24, "fields::tie takes 1..24 fields");
    if constexpr (n == 1) {
        auto& [f0] = t;
        return std::tie(f0);
    }
    else if constexpr (n == 2) {
        auto& [f0, f1] = t;
        return std::tie(f0, f1);
    }
    else if constexpr (n == 3) {
        auto& [f0, f1, f2] = t;
        return std::tie(f0, f1, f2);
    }
    else if constexpr (n == 4) {
        auto& [f0, f1, f2, f3] = t;
        return std::tie(f0, f1, f2, f3);
    }
    else if constexpr (n == 5) {
        auto& [f0, f1, f2, f3, f4] = t;
        return std::tie(f0, f1, f2, f3, f4);
    }
    else if constexpr (n == 6) {
        auto& [f0, f1, f2, f3, f4, f5] = t;
        return std::tie(f0, f1, f2, f3, f4, f5);
    }
    else if constexpr (n == 7) {
        auto& [f0, f1, f2, f3, f4, f5, f6] = t;
        return std::tie(f0, f1, f2, f3, f4, f5, f6);
    }
    else if constexpr (n == 8) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7] = t;
        return std::tie(f0, f1, f2, f3, f4, f5, f6, f7);
    }
    else if constexpr (n == 9) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8] = t;
        return std::tie(f0, f1, f2, f3, f4, f5, f6, f7, f8);
    }
    else if constexpr (n == 10) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9] = t;
        return std::tie(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9);
    }
    else if constexpr (n == 11) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10] = t;
        return std::tie(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10);
    }
    else if constexpr (n == 12) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11] = t;
        return std::tie(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11);
    }
    else if constexpr (n == 13) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12] = t;
        return std::tie(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12);
    }
    else if constexpr (n == 14) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13] = t;
        return std::tie(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13);
    }
    else if constexpr (n == 15) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14] = t;
        return std::tie(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14);
    }
    else if constexpr (n == 16) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15] = t;
        return std::tie(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15);
    }
    else if constexpr (n == 17) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16] = t;
        return std::tie(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16);
    }
    else if constexpr (n == 18) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17] = t;
        return std::tie(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17);
    }
    else if constexpr (n == 19) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18] = t;
        return std::tie(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18);
    }
    else if constexpr (n == 20) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19] = t;
        return std::tie(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19);
    }
    else if constexpr (n == 21) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20] = t;
        return std::tie(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20);
    }
    else if constexpr (n == 22) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21] = t;
        return std::tie(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21);
    }
    else if constexpr (n == 23) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22] = t;
        return std::tie(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22);
    }
    else if constexpr (n == 24) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22, f23] = t;
        return std::tie(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22, f23);
    }
}

// The name of field I of T, as declared.
template <class T, std::size_t I>
consteval std::string_view name() {
    // The signature names the field's address, "address<int>{(& probe<T>.holder<T>::value.T::age)}"
    // in GCC's words and "{&probe.value.age}" in clang's: the name ends the path.
    constexpr std::string_view s = detail::signature<detail::addressof(std::get<I>(tie(detail::probe<T>.value)))>();
    constexpr std::size_t close = s.find_first_of(")}", s.find("value."));
    constexpr std::size_t colons = s.rfind("::", close);
    constexpr std::size_t dot = s.rfind('.', close);
    constexpr std::size_t open = colons != std::string_view::npos && colons > dot ? colons + 2 : dot + 1;
    return s.substr(open, close - open);
}

// Calls f(name, field) for every field of t.
template <class T, class F>
constexpr void each(T& t, F&& f) {
    using U = std::remove_cv_t<T>;
    auto all = tie(t);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (f(name<U, I>(), std::get<I>(all)), ...);
    }(std::make_index_sequence<count<U>()>{});
}

namespace detail {

// Calls f(place, change) for every part of v that a change can reach alone, with its place
// below v ("[2][6]", ".X", "(11,0)"): v itself when it is a number, a flag or a string,
// else each pixel of a picture, each line of a string list, each element of an array or a
// list and each field of a struct, down to those; an empty list is one part, which gets
// an element.
template <class T, class F>
void parts(T& v, const std::string& place, F& f) {
    if constexpr (std::is_same_v<T, bool>) {
        f(place, [&v] { v = !v; });
    } else if constexpr (std::is_integral_v<T>) {
        f(place, [&v] { v = v == std::numeric_limits<T>::max() ? v - 1 : v + 1; });
    } else if constexpr (std::is_same_v<T, std::string>) {
        f(place, [&v] { v += "x"; });
    } else if constexpr (requires { v.Pixel(0, 0); v.SetPixel(0, 0, 0); }) {
        for (int y = 0; y < v.Height(); ++y)
            for (int x = 0; x < v.Width(); ++x)
                f(place + "(" + std::to_string(x) + "," + std::to_string(y) + ")",
                  [&v, x, y] { v.SetPixel(x, y, v.Pixel(x, y) ^ 1); });
    } else if constexpr (requires { v.Count(); v[0]; v.Add(std::string()); }) {
        if (v.Count() == 0)
            f(place, [&v] { v.Add("x"); });
        else
            for (int i = 0; i < v.Count(); ++i) f(place + "[" + std::to_string(i) + "]", [&v, i] { v[i] += "x"; });
    } else if constexpr (requires { v.push_back(typename T::value_type{}); }) {
        if (v.empty())
            f(place, [&v] { v.push_back(typename T::value_type{}); });
        else
            for (std::size_t i = 0; i < v.size(); ++i) parts(v[i], place + "[" + std::to_string(i) + "]", f);
    } else if constexpr (requires { v.begin(); }) {
        std::size_t i = 0;
        for (auto& e : v) parts(e, place + "[" + std::to_string(i++) + "]", f);
    } else {
        each(v, [&](std::string_view name, auto& e) { parts(e, place + "." + std::string(name), f); });
    }
}

}  // namespace detail

// Changes a value, whatever its type, so that every part of it differs: a number by one, a
// flag, a string by a letter, every pixel of a picture, every line of a string list, every
// element of an array or a list, every field of a struct; an empty list gets an element.
template <class T>
void alter(T& v) {
    auto all = [](const std::string&, auto change) { change(); };
    detail::parts(v, "", all);
}

// Calls check(place) once for each part of v changed alone (see alter), and puts v back
// after each: a writer or a reader that leaves out one element of an array is caught at
// that element, not only at the first.
template <class T, class F>
void alterparts(T& v, F&& check) {
    const T kept = v;
    auto alone = [&](const std::string& place, auto change) {
        change();
        check(place);
        v = kept;
    };
    detail::parts(v, "", alone);
}

// Every field of a plain struct altered, so that it differs from what it was in each.
template <class T>
void alterall(T& t) {
    each(t, [](std::string_view, auto& v) { alter(v); });
}

}  // namespace fields
