#pragma once
// The unqualified name of a type ("GameManager" for quelvar::GameManager),
// used to name singleton objects.
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace quelvar {

template <typename T>
const std::string& TypeName() {
    static const std::string name = [] {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
        std::string full = status == 0 && demangled != nullptr ? demangled : typeid(T).name();
        std::free(demangled);
        std::size_t angle = full.find('<');
        std::size_t colons = full.rfind("::", angle);
        return colons == std::string::npos ? full : full.substr(colons + 2);
    }();
    return name;
}

}  // namespace quelvar
