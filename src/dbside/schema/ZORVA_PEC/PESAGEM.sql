-- Weighings of vehicles; a loading list keeps the one of its departure.
CREATE TABLE ZORVA_PEC.PESAGEM (
    ID_PESAGEM  NUMBER(10) NOT NULL PRIMARY KEY,
    PESO_BRUTO  NUMBER(15,3)
);
