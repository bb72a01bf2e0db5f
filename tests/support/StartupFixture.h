#pragma once
#include <QString>

namespace tablora::test {

// A start-up on an embedded database of its own folder (created with the demo
// data on first open), with a lock name of its own and the real main window.
class StartupFixture {
public:
    StartupFixture();
    ~StartupFixture();
    const QString& folder() const { return m_folder; }
    // Creates the demo database now, so a test can change it before the start.
    void prepare(const QStringList& statements);
    // The sign-in window is filled and confirmed (once per call).
    static void queueSignIn(const QString& code, const QString& password);
    // Runs the start-up; true when it ended the program.
    static bool runMain();

private:
    QString m_folder;
    QByteArray m_oldData;
};

}  // namespace tablora::test
