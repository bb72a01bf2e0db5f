#include "support/TestRegistry.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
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
    // Settings of earlier runs must not reach this one.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TabloraTests"));
    QStandardPaths::setTestModeEnabled(true);
    tablora::Prompt::setScripted(true);
    tablora::setEndProgramObserved(true);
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
    return failures == 0 ? 0 : 1;
}
