-- Slaughter lots, by slaughter date.
CREATE TABLE ZORVA_PEC.LOTE_ABATE (
    ID_LOTE_ABATE  NUMBER(10) NOT NULL PRIMARY KEY,
    DATA           DATE,
    -- The lot's number and the cattle purchase it slaughtered.
    SEQUENCIA              NUMBER(10),
    ID_ORDEM_COMPRA_GADO   NUMBER(10)
);
