-- Demo data of RADIOLOGY.

-- The HMO patient of the demo (admission 2026000102).
INSERT INTO RADIOLOGY.tbRadPatientClass (IdNum, HospNum, AccountNum, Class) VALUES ('2026000102', '000731', 'A0001', 'P');
