-- PASSWORD: log-ins and employee names of the suite.

-- One log-in per employee and department. Passwords are stored enciphered.
-- A supervisor: DepartmentID '15' or '00' with Right_Code1 'A' and Right_Code2 'S'.
CREATE TABLE IF NOT EXISTS tbPasswordMain (
    EmployeeId VARCHAR(30) NOT NULL,
    Password VARCHAR(30),
    DepartmentID VARCHAR(30) NOT NULL,
    Right_Code1 VARCHAR(30),
    Right_Code2 VARCHAR(30),
    Status VARCHAR(10) DEFAULT 'A',
    PRIMARY KEY (EmployeeId, DepartmentID)
);
CREATE INDEX IF NOT EXISTS ixPasswordMain_Dept ON tbPasswordMain(DepartmentID);

CREATE TABLE IF NOT EXISTS tbPasswordMaster (
    EmployeeID VARCHAR(30) NOT NULL PRIMARY KEY,
    LastName VARCHAR(150),
    FirstName VARCHAR(150),
    MiddleName VARCHAR(150),
    Initials VARCHAR(10),
    Position VARCHAR(150)
);
CREATE INDEX IF NOT EXISTS ixPasswordMaster_Name ON tbPasswordMaster(LastName, FirstName);
