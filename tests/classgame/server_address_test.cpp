// What a player types as the server's address, and what the game makes of it.
#include <gtest/gtest.h>

#include "classroom/class_link.h"

namespace {

// An empty expected address means refused. A missing scheme becomes http, outer spaces and a final
// slash go, and letters are lowered. A port is kept as typed, even 443 for https, but 0 and 99999
// lie outside 1 to 65535.
TEST(ServerAddress, IsFoldedToSchemeHostAndPortOrRefused) {
    struct Case {
        const char* typed;
        const char* address;
    };
    const Case cases[] = {
        {"http://192.168.1.20:8080", "http://192.168.1.20:8080"},
        {"  192.168.1.20:8080/ ", "http://192.168.1.20:8080"},
        {"HTTP://Server.School.tw", "http://server.school.tw"},
        {"https://class.example.tw:443", "https://class.example.tw:443"},
        {"", ""},
        {"http://", ""},
        {"http://host:0", ""},
        {"http://host:99999", ""},
        {"http://host/path", ""},
        {"ftp://host", ""},
        {"host name", ""},
        {"http://user@host", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(classroom::server_address(c.typed), c.address) << c.typed;
}

}  // namespace
