// Test support: a comma-decimal locale for one scope, built for the tests when the system lacks it.
#pragma once

#include <clocale>
#include <string>

namespace soporte {

// While alive, the C locale of the process (category `categoria`) is Spanish, "es_ES.UTF-8", whose decimal
// mark is a comma. The locale is compiled once per process with localedef into a folder of the test's own,
// so it does not matter what the machine has installed. When it cannot be built or chosen, the constructor
// throws std::runtime_error: the test fails instead of checking nothing. On release the category is back as
// it was.
class LocaleComa {
public:
    explicit LocaleComa(int categoria = LC_ALL);
    ~LocaleComa();
    LocaleComa(const LocaleComa&) = delete;
    LocaleComa& operator=(const LocaleComa&) = delete;

private:
    int categoria_;
    std::string anterior_;
};

}  // namespace soporte
