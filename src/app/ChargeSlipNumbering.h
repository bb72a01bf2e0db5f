#pragma once
#include <QString>
#include <optional>

namespace tablora {

// The signed-in user's charge slip number, "C" + six digits + "M"; "0" when
// the user has no counter row. It leaves the counter as it is.
QString GetUserChargeSlip();
// Moves the user's counter on by one.
void AdvanceUserChargeSlip();
// The user's counter as six digits without letters; "000001" when there is no row.
QString GetNextChargeSlipNumber();
// Whether a stock-card line already carries the number (blanks around it ignored).
bool IsChargeSlipUsed(const QString& number);
bool IsCreditMemoUsed(const QString& number);
constexpr qint16 kMinChargeSlipCopies = 1;
constexpr qint16 kMaxChargeSlipCopies = 99;
// Copies of a slip to print: the workstation's setting, 1 when it is absent,
// 0 or no number, kept within 1..99; 2 at the ZOB site when the flag is set.
qint16 GetChargeSlipCopies(bool twoAtZob = false);

enum class DocumentKind { ChargeSlip, CreditMemo, AdjustmentSlip };

// The number of one saved document. The label shows forecast(); the save calls
// take() inside its unit of work at its first posted line (takeNumber,
// app/NumberSeries.h: numbers already on the stock card are skipped).
class DocumentNumber {
public:
    // patientKey: the admission or visit number, for the per-patient charge
    // slip counter of switch "22"; unitDose: always the common counter.
    explicit DocumentNumber(DocumentKind kind, QString patientKey = {}, bool unitDose = false);
    QString forecast() const;
    // The reserved number; a Refusal is thrown when none can be given.
    QString take();

private:
    enum class Source { PerUser, PerPatient, Common, CreditMemo, AdjustmentSlip };
    std::optional<QString> reserve() const;
    bool used(const QString& number) const;
    Source m_source;
    QString m_patientKey;
};

}  // namespace tablora
