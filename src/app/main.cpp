/*
 * Parses the command line, then runs the application or prints the parser's message.
 */
#include <iostream>

#include "app/application.h"

int main(int argc, char** argv) {
    std::string message;
    int exit_code = 0;
    auto options = app::parse_options(argc, argv, &message, &exit_code);
    if (!options) {
        std::cout << message;
        return exit_code;
    }
    return app::run(*options);
}
