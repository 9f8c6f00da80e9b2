#pragma once
// Every failure of the game is thrown as this; the window layer's error boundary shows
// what() in the error box and the program goes on.
#include <stdexcept>
#include <string>

class EGameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
