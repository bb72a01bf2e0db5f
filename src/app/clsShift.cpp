#include "app/clsShift.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/RunState.h"
#include "platform/VbDate.h"

#include <QTime>

namespace tablora {

namespace {

void setServerTime(clsShift& s, const QString& hhmm) {
    s.ServerHour = qint16(hhmm.mid(0, 2).toInt());
    s.ServerMin = qint16(hhmm.mid(3, 2).toInt());
}

}  // namespace

bool clsShift::GetShiftTime() {
    try {
        Recordset rs = db().call(QStringLiteral("Pharma_GetShift"));
        if (rs.eof()) {
            FirstHour = 7, FirstMin = 0, SecondHour = 15, SecondMin = 0, ThirdHour = 23, ThirdMin = 0;
            setServerTime(*this, QTime::currentTime().toString(QStringLiteral("HH:mm")));
            return false;
        }
        FirstHour = qint16(rs.value(QStringLiteral("FirstHr")).toInt());
        FirstMin = qint16(rs.value(QStringLiteral("FirstMin")).toInt());
        SecondHour = qint16(rs.value(QStringLiteral("SecondHr")).toInt());
        SecondMin = qint16(rs.value(QStringLiteral("SecondMin")).toInt());
        ThirdHour = qint16(rs.value(QStringLiteral("ThirdHr")).toInt());
        ThirdMin = qint16(rs.value(QStringLiteral("ThirdMin")).toInt());
        setServerTime(*this, toDateTime(rs.value(QStringLiteral("ServerDate"))).toString(QStringLiteral("HH:mm")));
        return true;
    } catch (const AppError& e) {
        throw AppError(e.code(), QStringLiteral("clsShift.GetShiftTime"), e.description());
    }
}

int clsShift::DetectShift() const {
    const int starts[3] = {FirstHour * 60 + FirstMin, SecondHour * 60 + SecondMin, ThirdHour * 60 + ThirdMin};
    const int hours[3] = {FirstHour, SecondHour, ThirdHour};
    const int now = ServerHour * 60 + ServerMin;
    int today = 0, latest = 0;
    for (int i = 0; i < 3; ++i) {
        if (hours[i] <= 0) continue;
        if (starts[i] <= now && (today == 0 || starts[i] >= starts[today - 1])) today = i + 1;
        if (latest == 0 || starts[i] >= starts[latest - 1]) latest = i + 1;
    }
    return today != 0 ? today : latest;
}

clsShift& ShiftTimes() {
    static RunInstance<clsShift> instance;
    return instance.get();
}

}  // namespace tablora
