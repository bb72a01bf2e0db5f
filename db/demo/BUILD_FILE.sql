-- Demo data of BUILD_FILE.

-- Companies and charge accounts.
INSERT INTO BUILD_FILE.tbCoCompany (AccountNum, Company, Address, Class, CreditLimit, OutPrice, BusinessClass, Status) VALUES ('A0001', 'KALINGA HEALTH PLANS, INC.', '8F Ortigas Tower, Pasig City', 'P', 50000.00, 0, 'HMO', 'A');
INSERT INTO BUILD_FILE.tbCoCompany (AccountNum, Company, Address, Class, CreditLimit, OutPrice, BusinessClass, Status) VALUES ('A0002', 'SIGH EMPLOYEES'' ADVANCES', 'San Isidro General Hospital', 'S', 5000.00, 1, 'EMP', 'A');
INSERT INTO BUILD_FILE.tbCoCompany (AccountNum, Company, Address, Class, CreditLimit, OutPrice, BusinessClass, Status) VALUES ('A0003', 'MARIVELES SHIPPING LINES, INC.', 'Pier 4, North Harbor, Manila', 'I', 100000.00, 0, 'CORP', 'A');
INSERT INTO BUILD_FILE.tbCoCompany (AccountNum, Company, Address, Class, CreditLimit, OutPrice, BusinessClass, Status) VALUES ('A0004', 'SIGH FRINGE BENEFIT', 'San Isidro General Hospital', 'FB', 10000.00, 1, 'EMP', 'A');
INSERT INTO BUILD_FILE.tbCoCompany (AccountNum, Company, Address, Class, CreditLimit, OutPrice, BusinessClass, Status) VALUES ('A0005', 'SIGH EMPLOYEE MEDICINES', 'San Isidro General Hospital', 'Y', 8000.00, 1, 'EMP', 'A');

-- Business classes.
INSERT INTO BUILD_FILE.tbCoBusinessClass (Code, Description, isMedicine) VALUES ('HMO', 'HEALTH MAINTENANCE ORGANIZATION', 1);
INSERT INTO BUILD_FILE.tbCoBusinessClass (Code, Description, isMedicine) VALUES ('CORP', 'CORPORATE ACCOUNT', 1);
INSERT INTO BUILD_FILE.tbCoBusinessClass (Code, Description, isMedicine) VALUES ('EMP', 'EMPLOYEE ACCOUNT', 1);
INSERT INTO BUILD_FILE.tbCoBusinessClass (Code, Description, isMedicine) VALUES ('GOV', 'GOVERNMENT AGENCY', 0);

-- Nursing stations, room classes and rooms.
INSERT INTO BUILD_FILE.tbCoStation (StationID, Station, Status, LocationID) VALUES ('NS2', '2ND FLOOR - MEDICAL WARD', 'A', '20');
INSERT INTO BUILD_FILE.tbCoStation (StationID, Station, Status, LocationID) VALUES ('NS3', '3RD FLOOR - SURGICAL WARD', 'A', '20');
INSERT INTO BUILD_FILE.tbCoStation (StationID, Station, Status, LocationID) VALUES ('NS4', '4TH FLOOR - PEDIATRIC WARD', 'A', '20');
INSERT INTO BUILD_FILE.tbCoStation (StationID, Station, Status, LocationID) VALUES ('ICU', 'INTENSIVE CARE UNIT', 'A', '186');
INSERT INTO BUILD_FILE.tbCoStation (StationID, Station, Status, LocationID) VALUES ('ER', 'EMERGENCY ROOM', 'A', '186');
INSERT INTO BUILD_FILE.tbCoStation (StationID, Station, Status, LocationID) VALUES ('OPD', 'OUT-PATIENT DEPARTMENT', 'A', '20');
INSERT INTO BUILD_FILE.tbCoRoomClass (RoomClassID, RoomClass, MarkUp) VALUES ('A', 'WARD', 0.0);
INSERT INTO BUILD_FILE.tbCoRoomClass (RoomClassID, RoomClass, MarkUp) VALUES ('B', 'SEMI-PRIVATE', 10.0);
INSERT INTO BUILD_FILE.tbCoRoomClass (RoomClassID, RoomClass, MarkUp) VALUES ('C', 'PRIVATE', 20.0);
INSERT INTO BUILD_FILE.tbCoRoomClass (RoomClassID, RoomClass, MarkUp) VALUES ('D', 'SUITE', 30.0);
INSERT INTO BUILD_FILE.tbCoRoomClass (RoomClassID, RoomClass, MarkUp) VALUES ('E', 'INTENSIVE CARE', 25.0);
INSERT INTO BUILD_FILE.tbCoRoom (RoomID, Description, RoomClassID, StationID, Status) VALUES ('201', 'ROOM 201 - WARD', 'A', 'NS2', 'A');
INSERT INTO BUILD_FILE.tbCoRoom (RoomID, Description, RoomClassID, StationID, Status) VALUES ('202', 'ROOM 202 - WARD', 'A', 'NS2', 'A');
INSERT INTO BUILD_FILE.tbCoRoom (RoomID, Description, RoomClassID, StationID, Status) VALUES ('203', 'ROOM 203 - SEMI-PRIVATE', 'B', 'NS2', 'A');
INSERT INTO BUILD_FILE.tbCoRoom (RoomID, Description, RoomClassID, StationID, Status) VALUES ('301', 'ROOM 301 - PRIVATE', 'C', 'NS3', 'A');
INSERT INTO BUILD_FILE.tbCoRoom (RoomID, Description, RoomClassID, StationID, Status) VALUES ('302', 'ROOM 302 - PRIVATE', 'C', 'NS3', 'A');
INSERT INTO BUILD_FILE.tbCoRoom (RoomID, Description, RoomClassID, StationID, Status) VALUES ('305', 'ROOM 305 - SEMI-PRIVATE', 'B', 'NS3', 'A');
INSERT INTO BUILD_FILE.tbCoRoom (RoomID, Description, RoomClassID, StationID, Status) VALUES ('306', 'ROOM 306 - SUITE', 'D', 'NS3', 'A');
INSERT INTO BUILD_FILE.tbCoRoom (RoomID, Description, RoomClassID, StationID, Status) VALUES ('401', 'ROOM 401 - PEDIA WARD', 'A', 'NS4', 'A');
INSERT INTO BUILD_FILE.tbCoRoom (RoomID, Description, RoomClassID, StationID, Status) VALUES ('402', 'ROOM 402 - PEDIA PRIVATE', 'C', 'NS4', 'A');
INSERT INTO BUILD_FILE.tbCoRoom (RoomID, Description, RoomClassID, StationID, Status) VALUES ('ICU-1', 'ICU BED 1', 'E', 'ICU', 'A');
INSERT INTO BUILD_FILE.tbCoRoom (RoomID, Description, RoomClassID, StationID, Status) VALUES ('ICU-2', 'ICU BED 2', 'E', 'ICU', 'A');
INSERT INTO BUILD_FILE.tbCoRoom (RoomID, Description, RoomClassID, StationID, Status) VALUES ('ER-1', 'ER BAY 1', 'A', 'ER', 'A');
INSERT INTO BUILD_FILE.tbCoRoom (RoomID, Description, RoomClassID, StationID, Status) VALUES ('OP', 'OUT-PATIENT', 'A', 'OPD', 'A');

-- Doctors: BAUTISTA and SORIANO hold a valid S2 licence, OCAMPO an expired one.
INSERT INTO BUILD_FILE.tbCoDoctor (doctorid, LastName, FirstName, MiddleName, Specialization, PRC, PTR, TIN, s2number, s2expiry, Status) VALUES ('D001', 'BAUTISTA', 'RAMON', 'CRUZ', 'INTERNAL MEDICINE', '0081234', 'PTR-2026-11873', '123-456-789-000', 'S2-045812', '2027-06-30 00:00:00', 'A');
INSERT INTO BUILD_FILE.tbCoDoctor (doctorid, LastName, FirstName, MiddleName, Specialization, PRC, PTR, TIN, s2number, s2expiry, Status) VALUES ('D002', 'LIM', 'CATHERINE', 'SY', 'PEDIATRICS', '0092345', 'PTR-2026-11874', '234-567-891-000', NULL, NULL, 'A');
INSERT INTO BUILD_FILE.tbCoDoctor (doctorid, LastName, FirstName, MiddleName, Specialization, PRC, PTR, TIN, s2number, s2expiry, Status) VALUES ('D003', 'OCAMPO', 'FERNANDO', 'PEREZ', 'GENERAL SURGERY', '0073456', 'PTR-2026-11875', '345-678-912-000', 'S2-039977', '2025-12-31 00:00:00', 'A');
INSERT INTO BUILD_FILE.tbCoDoctor (doctorid, LastName, FirstName, MiddleName, Specialization, PRC, PTR, TIN, s2number, s2expiry, Status) VALUES ('D004', 'DEL ROSARIO', 'PATRICIA', 'MARQUEZ', 'OBSTETRICS AND GYNECOLOGY', '0104567', 'PTR-2026-11876', '456-789-123-000', NULL, NULL, 'A');
INSERT INTO BUILD_FILE.tbCoDoctor (doctorid, LastName, FirstName, MiddleName, Specialization, PRC, PTR, TIN, s2number, s2expiry, Status) VALUES ('D005', 'SORIANO', 'ANTONIO', 'JAVIER', 'EMERGENCY MEDICINE', '0115678', 'PTR-2026-11877', '567-891-234-000', 'S2-051230', '2028-03-31 00:00:00', 'A');

-- Dosages.
INSERT INTO BUILD_FILE.tbCoDosage (DosageID, Frequency, Description) VALUES ('OD', 1, 'ONCE A DAY');
INSERT INTO BUILD_FILE.tbCoDosage (DosageID, Frequency, Description) VALUES ('BID', 2, 'TWICE A DAY');
INSERT INTO BUILD_FILE.tbCoDosage (DosageID, Frequency, Description) VALUES ('TID', 3, 'THREE TIMES A DAY');
INSERT INTO BUILD_FILE.tbCoDosage (DosageID, Frequency, Description) VALUES ('QID', 4, 'FOUR TIMES A DAY');
INSERT INTO BUILD_FILE.tbCoDosage (DosageID, Frequency, Description) VALUES ('Q4H', 6, 'EVERY 4 HOURS');
INSERT INTO BUILD_FILE.tbCoDosage (DosageID, Frequency, Description) VALUES ('Q6H', 4, 'EVERY 6 HOURS');
INSERT INTO BUILD_FILE.tbCoDosage (DosageID, Frequency, Description) VALUES ('Q8H', 3, 'EVERY 8 HOURS');
INSERT INTO BUILD_FILE.tbCoDosage (DosageID, Frequency, Description) VALUES ('Q12H', 2, 'EVERY 12 HOURS');
INSERT INTO BUILD_FILE.tbCoDosage (DosageID, Frequency, Description) VALUES ('HS', 1, 'AT BEDTIME');
INSERT INTO BUILD_FILE.tbCoDosage (DosageID, Frequency, Description) VALUES ('PRN', 1, 'AS NEEDED');
INSERT INTO BUILD_FILE.tbCoDosage (DosageID, Frequency, Description) VALUES ('STAT', 1, 'IMMEDIATELY, ONCE');

-- Revenue and discount codes.
INSERT INTO BUILD_FILE.tbCoRevenueCode (RevenueID, ItemName, LGRP, CashierActive, PHActive, RecordStatus) VALUES ('PH', 'PHARMACY', 'R', 'Y', 'Y', 'A');
INSERT INTO BUILD_FILE.tbCoRevenueCode (RevenueID, ItemName, LGRP, CashierActive, PHActive, RecordStatus) VALUES ('PC', 'PHARMACY RETURNS', 'R', 'N', 'N', 'A');
INSERT INTO BUILD_FILE.tbCoRevenueCode (RevenueID, ItemName, LGRP, CashierActive, PHActive, RecordStatus) VALUES ('CF', 'SENIOR CITIZEN DISCOUNT', 'D', 'Y', 'Y', 'A');
INSERT INTO BUILD_FILE.tbCoRevenueCode (RevenueID, ItemName, LGRP, CashierActive, PHActive, RecordStatus) VALUES ('PW', 'PWD DISCOUNT', 'D', 'Y', 'Y', 'A');
INSERT INTO BUILD_FILE.tbCoRevenueCode (RevenueID, ItemName, LGRP, CashierActive, PHActive, RecordStatus) VALUES ('ED', 'EMPLOYEE DISCOUNT', 'D', 'Y', 'Y', 'A');
INSERT INTO BUILD_FILE.tbCoRevenueCode (RevenueID, ItemName, LGRP, CashierActive, PHActive, RecordStatus) VALUES ('OD', 'OTHER DISCOUNT', 'D', 'Y', 'N', 'A');
INSERT INTO BUILD_FILE.tbCoDiscountRates (DiscountCode, RevenueID, Rate, ChargeAtCost) VALUES ('CF', 'PH', 20.0, 0);
INSERT INTO BUILD_FILE.tbCoDiscountRates (DiscountCode, RevenueID, Rate, ChargeAtCost) VALUES ('PW', 'PH', 20.0, 0);
INSERT INTO BUILD_FILE.tbCoDiscountRates (DiscountCode, RevenueID, Rate, ChargeAtCost) VALUES ('ED', 'PH', 10.0, 0);
INSERT INTO BUILD_FILE.tbCoDiscountRates (DiscountCode, RevenueID, Rate, ChargeAtCost) VALUES ('OD', 'PH', 5.0, 0);

-- Packages and medicare types.
INSERT INTO BUILD_FILE.tbCoPackage (PackageID, Package, Status) VALUES ('EXE1', 'EXECUTIVE CHECK-UP PACKAGE A', 'A');
INSERT INTO BUILD_FILE.tbCoMedicareType (MedicareType, Description) VALUES ('N', 'NON-MEDICARE');
INSERT INTO BUILD_FILE.tbCoMedicareType (MedicareType, Description) VALUES ('M', 'PHILHEALTH MEMBER');
INSERT INTO BUILD_FILE.tbCoMedicareType (MedicareType, Description) VALUES ('D', 'PHILHEALTH DEPENDENT');

-- AQUINO's visit is covered by the Varnelo programme.
INSERT INTO BUILD_FILE.tbCoVarneloPatient (IDNum, HospNum, Varnelo) VALUES ('2026000045B', '001701', 1);
