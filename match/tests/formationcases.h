#pragma once
// A formation file's line, and contents that are no formation file (for the reader and
// for the tactics window that uses it).
#include <string>
#include <vector>

inline const std::string goodformation = "005234120080116388096190154270094282208094184194258264212374252190";

inline std::vector<std::string> badformations() {
    const std::string& good = goodformation;
    return {
        "",
        "\r\n",
        good + "\r\n" + good + "\r\n",                          // two lines
        good + "\r\n\r\n",                                      // and an empty one
        "005235" + good.substr(6) + "\r\n",                     // another head
        good.substr(0, 65) + "\r\n",                            // a character short
        good + "0\r\n",                                         // one too many
        good.substr(0, 30) + "07a" + good.substr(33) + "\r\n",  // a field that is no number
        good.substr(0, 30) + " 74" + good.substr(33) + "\r\n",
        good.substr(0, 30) + "-74" + good.substr(33) + "\r\n",
        std::string(5000, '0'),                  // far too long
        good + "\r\n" + std::string(5000, ' '),  // a good line in a file too long
        std::string("\x82\xa0\xff\x00", 4),      // not text at all
    };
}
