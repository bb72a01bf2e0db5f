#pragma once
#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tablora::test {

using TestFactory = std::function<std::unique_ptr<QObject>()>;
std::map<std::string, TestFactory>& testRegistry();

struct RegisterTest {
    RegisterTest(const char* name, TestFactory factory) { testRegistry()[name] = std::move(factory); }
};

}  // namespace tablora::test

// Registers a QTest class under its name; the suite's main runs it by name.
#define TABLORA_TEST(Class) \
    static const tablora::test::RegisterTest registered_##Class(#Class, [] { return std::make_unique<Class>(); });
