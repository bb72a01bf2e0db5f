-- PASSWORD: log-ins and employee names of the suite.

-- One log-in per employee and department. Passwords are stored enciphered.
-- A supervisor: DepartmentID '15' or '00' with Right_Code1 'A' and Right_Code2 'S'.
CREATE TABLE IF NOT EXISTS tbPasswordMain (
    EmployeeId TEXT NOT NULL,
    Password TEXT,
    DepartmentID TEXT NOT NULL,
    Right_Code1 TEXT,
    Right_Code2 TEXT,
    Status TEXT DEFAULT 'A',
    PRIMARY KEY (EmployeeId, DepartmentID)
);
CREATE INDEX IF NOT EXISTS ixPasswordMain_Dept ON tbPasswordMain(DepartmentID);

CREATE TABLE IF NOT EXISTS tbPasswordMaster (
    EmployeeID TEXT NOT NULL PRIMARY KEY,
    LastName TEXT,
    FirstName TEXT,
    MiddleName TEXT,
    Initials TEXT,
    Position TEXT
);
CREATE INDEX IF NOT EXISTS ixPasswordMaster_Name ON tbPasswordMaster(LastName, FirstName);
