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

template <class T>
struct holder {
    T value;
};
// Never defined: only the addresses of its fields are taken, at compile time.
template <class T>
extern const holder<T> probe;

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
    // The signature names the field's address: "... = (& probe<T>.holder<T>::value.T::age); ...".
    constexpr std::string_view s = detail::signature<&std::get<I>(tie(detail::probe<T>.value))>();
    constexpr std::size_t close = s.find(')', s.find("= ("));
    constexpr std::size_t open = s.rfind("::", close) + 2;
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

// Changes a value, whatever its type, to another one: a number by one, a flag, a string
// by a letter, the first pixel of a picture, the last line of a string list, the first
// element of an array, the first field of a struct; an empty list gets an element.
template <class T>
void alter(T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        v = !v;
    } else if constexpr (std::is_integral_v<T>) {
        v = v == std::numeric_limits<T>::max() ? v - 1 : v + 1;
    } else if constexpr (std::is_same_v<T, std::string>) {
        v += "x";
    } else if constexpr (requires { v.Pixel(0, 0); v.SetPixel(0, 0, 0); }) {
        v.SetPixel(0, 0, v.Pixel(0, 0) ^ 1);
    } else if constexpr (requires { v.Count(); v.Delete(0); v.Add(std::string()); }) {
        if (v.Count() > 0)
            v.Delete(v.Count() - 1);
        else
            v.Add("x");
    } else if constexpr (requires { v.push_back(typename T::value_type{}); }) {
        if (v.empty())
            v.push_back(typename T::value_type{});
        else
            alter(v.front());
    } else if constexpr (requires { v.begin(); }) {
        alter(*v.begin());
    } else {
        alter(std::get<0>(tie(v)));
    }
}

// Every field of a plain struct altered, so that it differs from what it was in each.
template <class T>
void alterall(T& t) {
    each(t, [](std::string_view, auto& v) { alter(v); });
}

}  // namespace fields
