-- Slaughter lots, by slaughter date.
CREATE TABLE ZORVA_PEC.LOTE_ABATE (
    ID_LOTE_ABATE  NUMBER(10) NOT NULL PRIMARY KEY,
    DATA           DATE
);
