-- Demo data of PASSWORD. Passwords are stored enciphered. The demo users and their plain passwords:
--   user 1001  password pharma  department 15  rights A/S  pharmacist, supervisor
--   user 1002  password dispense  department 15  rights U/U  pharmacist
--   user 1003  password maria  department 15  rights U/U  pharmacy assistant

INSERT INTO PASSWORD.tbPasswordMain (EmployeeId, Password, DepartmentID, Right_Code1, Right_Code2, Status) VALUES ('1001', '5B86AF43E1 629', '15', 'A', 'S', 'A');
INSERT INTO PASSWORD.tbPasswordMaster (EmployeeID, LastName, FirstName, MiddleName, Initials, Position) VALUES ('1001', 'SANTIAGO', 'ROBERTO', 'CRUZ', 'RCS', 'CHIEF PHARMACIST');
INSERT INTO PASSWORD.tbPasswordMain (EmployeeId, Password, DepartmentID, Right_Code1, Right_Code2, Status) VALUES ('1002', '5BF21DC26785BD7EAF', '15', 'U', 'U', 'A');
INSERT INTO PASSWORD.tbPasswordMaster (EmployeeID, LastName, FirstName, MiddleName, Initials, Position) VALUES ('1002', 'PASCUAL', 'ANGELICA', 'REYES', 'ARP', 'PHARMACIST');
INSERT INTO PASSWORD.tbPasswordMain (EmployeeId, Password, DepartmentID, Right_Code1, Right_Code2, Status) VALUES ('1003', '5B85A748E5 E', '15', 'U', 'U', 'A');
INSERT INTO PASSWORD.tbPasswordMaster (EmployeeID, LastName, FirstName, MiddleName, Initials, Position) VALUES ('1003', 'D''ANGELO', 'MARIA', 'SANTOS', 'MSD', 'PHARMACY ASSISTANT');

-- Ward nurses: names only, they do not sign in to the pharmacy.
INSERT INTO PASSWORD.tbPasswordMaster (EmployeeID, LastName, FirstName, MiddleName, Initials, Position) VALUES ('2001', 'GONZALES', 'TERESA', 'MANALO', 'TMG', 'STAFF NURSE');
INSERT INTO PASSWORD.tbPasswordMaster (EmployeeID, LastName, FirstName, MiddleName, Initials, Position) VALUES ('2002', 'CRUZ', 'MARK', 'DIZON', 'MDC', 'STAFF NURSE');
INSERT INTO PASSWORD.tbPasswordMaster (EmployeeID, LastName, FirstName, MiddleName, Initials, Position) VALUES ('2003', 'BERNARDO', 'JOY', 'PANGANIBAN', 'JPB', 'HEAD NURSE');
