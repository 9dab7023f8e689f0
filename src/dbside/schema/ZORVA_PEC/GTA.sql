-- The animal transit guides of a cattle receipt.
CREATE TABLE ZORVA_PEC.GTA (
    ID_GTA               NUMBER(10) NOT NULL PRIMARY KEY,
    ID_RECEBIMENTO_GADO  NUMBER(10),
    NUMERO_GTA           VARCHAR2(20)
);
