#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace tablora {

// "CODE NOT ACCEPTED": a scanned code is not the requested line's. The
// pharmacist scans again, cancels the line or changes it to the scanned item.
class frmMessageBoxBarCode : public QDialog {
    Q_OBJECT
public:
    enum class Answer { ChangeRequest, CancelRequest, RetryScan };
    Q_ENUM(Answer)

    explicit frmMessageBoxBarCode(QWidget* parent = nullptr);
    // Shows the window modally and returns the pharmacist's answer.
    static Answer ask(QWidget* parent);

    QLabel* Label1 = nullptr;
    QPushButton* cmdChange = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdRetry = nullptr;

    // The answer of the last showing.
    Answer answer() const { return m_answer; }

    void cmdChange_Click();
    void cmdCancel_Click();
    void cmdRetry_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    Answer m_answer = Answer::ChangeRequest;
};

}  // namespace tablora
