-- Carcass quarters: the lot each one is and the slaughter record it was cut from.
CREATE TABLE ZORVA_PCP.QUARTEIO (
    ID_QUARTEIO        NUMBER(10) NOT NULL PRIMARY KEY,
    ID_LOTE_ENTRADA    NUMBER(10),
    ID_REGISTRO_ABATE  NUMBER(10),
    BANDA              NUMBER(1)
);
