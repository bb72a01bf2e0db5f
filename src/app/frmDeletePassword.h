#pragma once
#include <QDialog>
#include <optional>

class QFrame;
class QLineEdit;
class QPushButton;

namespace tablora {

// "Access Code Entry": a supervisor (department 15 or 00, rights A and S)
// approves an action with an employee ID and password.
class frmDeletePassword : public QDialog {
    Q_OBJECT
public:
    explicit frmDeletePassword(QWidget* parent = nullptr);
    // Shows the window; the ID of the supervisor who approved, none when it was closed.
    static std::optional<QString> ask(QWidget* parent, int heightTwips = 0);
    // The supervisor who approved at the last showing; none until one did.
    const std::optional<QString>& approver() const { return m_approver; }

    // The supervisor's log-in with this password exists.
    bool GetPassword(const QString& employeeId, const QString& password);

    // The openers that ask because the site requires validation set 2400,
    // which leaves the note about a billed account outside the window. The
    // window is never lower than its rows need: a squeezed box cuts off the
    // typed code.
    void setHeightTwips(int heightTwips);

    QLineEdit* txtUserID = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdEnter = nullptr;
    QFrame* shpNote = nullptr;

    void cmdEnter_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int kDesignHeight = 3660;
    void fitRows();
    std::optional<QString> m_approver;
    int m_heightTwips = kDesignHeight;
};

// The one approval question of a save. Where the site validates saves
// (gHasValidation), a supervisor approves it with the access code: approver
// becomes the supervisor's ID; elsewhere it is empty. A refused code shows
// "Invalid Password." under the window's title and answers false.
bool approveSave(QWidget* parent, const QString& refusalTitle, QString& approver);

}  // namespace tablora
