#include "platform/ButtonKeys.h"
#include "support/Fixture.h"
#include "support/Guards.h"
#include "support/LockOrder.h"
#include "support/ServerForm.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QTest>
#include <cstdio>

namespace tablora::test {
std::map<std::string, TestFactory>& testRegistry() {
    static std::map<std::string, TestFactory> registry;
    return registry;
}
}  // namespace tablora::test

// Runs the test class named by the first argument, or every class.
int main(int argc, char** argv) {
    // Each test process keeps its settings, documents and data in a folder of its own,
    // so parallel runs and earlier runs never meet, and the user's folders stay untouched.
    tablora::test::keepDataApart();
    QApplication app(argc, argv);
    tablora::test::keepFoldersApart(QStringLiteral("TabloraTests"));
    tablora::pressFocusedButtonsOnEnter();
    tablora::test::recordStatements();
    tablora::test::failOnGuards();
    auto& registry = tablora::test::testRegistry();
    std::vector<std::string> names;
    QStringList rest;
    rest << QString::fromLocal8Bit(argv[0]);
    if (argc > 1 && registry.count(argv[1])) {
        names.push_back(argv[1]);
        for (int i = 2; i < argc; ++i) rest << QString::fromLocal8Bit(argv[i]);
    } else {
        for (auto& [name, f] : registry) names.push_back(name);
        for (int i = 1; i < argc; ++i) rest << QString::fromLocal8Bit(argv[i]);
    }
    int failures = 0;
    for (const auto& name : names) {
        auto object = registry[name]();
        failures += QTest::qExec(object.get(), rest);
    }
    tablora::test::writeRecordedStatements();
    tablora::test::writeLockOrders();
    return failures == 0 ? 0 : 1;
}
