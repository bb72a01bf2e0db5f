#pragma once
#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;

namespace tablora {

// The lock screen: an employee number and password unlock it, possibly as
// another employee; the animation box or Escape offers to exit the program.
class frmLogOff : public QDialog {
    Q_OBJECT
public:
    explicit frmLogOff(QWidget* parent = nullptr);

    // Checks the two boxes and makes that employee the signed-in user.
    bool AllowEntry();
    // Whether the workstation is open: signed in, or unlocked since it was last locked.
    bool isUnlocked() const { return m_entered; }
    void setUnlocked(bool unlocked) { m_entered = unlocked; }
    // The right letters of the employee who last unlocked ("AS" for a supervisor).
    const QString& rights() const { return m_rights; }

    QLineEdit* txtEmplNo = nullptr;
    QLineEdit* txtPassword = nullptr;
    QWidget* Animation1 = nullptr;
    std::array<QLabel*, 2> Image1{};

    void Image1_Click();
    // "Are you sure to exit this program?"; Yes ends the run.
    void AskExit();

signals:
    // Another employee (or the same one) unlocked: gUserCode and the rights globals are theirs now.
    void userChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void highlightOk(bool on);
    void takeOver(const QString& employeeNo, const class Recordset& row);
    bool m_entered = false;
    QString m_rights;
};

}  // namespace tablora
