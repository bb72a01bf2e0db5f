#pragma once
#include <QtGlobal>

namespace tablora {

// The site's three shift start times and the time of day at loading.
class clsShift {
public:
    qint16 FirstHour = 0, FirstMin = 0;
    qint16 SecondHour = 0, SecondMin = 0;
    qint16 ThirdHour = 0, ThirdMin = 0;
    qint16 ServerHour = 0, ServerMin = 0;
    qint16 FourthHour = 0, FourthMin = 0;

    // Reads the start times and the server's clock; false (and 7:00, 15:00,
    // 23:00 with the workstation's clock) when the site has none.
    bool GetShiftTime();
    // The shift (1 to 3) the time of day falls in: the latest start not after
    // it, hours and minutes compared; before every start, the last shift of
    // the day before. Shifts starting at hour 0 take no part. 0 when none does.
    int DetectShift() const;
};

// The shared instance, created at its first use.
clsShift& ShiftTimes();

}  // namespace tablora
