#include "platform/ButtonKeys.h"
#include "support/Fixture.h"
#include "support/Guards.h"
#include "support/LockOrder.h"
#include "support/ServerForm.h"
#include "support/TestParts.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace tablora::test {
std::map<std::string, TestFactory>& testRegistry() {
    static std::map<std::string, TestFactory> registry;
    return registry;
}
}  // namespace tablora::test

namespace {
// A slow class runs in parts side by side (support/TestParts.h): "--part k/n" adds the part's
// cases to QTest's arguments; "--check-parts n" checks its parts ran instead of running it, and
// gives the outcome. Nothing when neither is asked.
std::optional<int> takeParts(const QString& testClass, QStringList& arguments) {
    try {
        if (const int parts = tablora::test::takeCheckedParts(arguments)) {
            const QStringList faults = tablora::test::partsRan(testClass, parts);
            for (const QString& fault : faults) std::fprintf(stderr, "%s\n", qPrintable(fault));
            return faults.isEmpty() ? 0 : 1;
        }
        if (const auto part = tablora::test::takePart(arguments))
            arguments += tablora::test::partArguments(testClass, *part);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return std::nullopt;
}
}  // namespace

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
    if (names.size() == 1)
        if (const std::optional<int> checked = takeParts(QString::fromStdString(names.front()), rest)) return *checked;
    int failures = 0;
    for (const auto& name : names) {
        auto object = registry[name]();
        failures += QTest::qExec(object.get(), rest);
    }
    tablora::test::writeRecordedStatements();
    tablora::test::writeLockOrders();
    return failures == 0 ? 0 : 1;
}
