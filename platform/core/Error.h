#pragma once
// Every failure of the game is thrown as this; the window layer's error boundary shows
// what() in the error box and the program goes on.
#include <stdexcept>
#include <string>

class EGameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A check that only a fault of the program itself can fail (an index out of range, a step
// run out of its order), never a file or the player. The box leads with a line the player
// can read; the detail after it is for the developer.
class EProgramError : public EGameError {
public:
    static constexpr const char* lead = "プログラム内部の誤りです（ゲームのファイルの問題ではありません）";
    explicit EProgramError(const std::string& detail) : EGameError(std::string(lead) + "\n" + detail) {}
};
