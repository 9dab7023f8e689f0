-- Service rows of an NF-e item made by hand, with the drawback act that covers it.
CREATE TABLE ZORVA_MAT.ITEM_NOTA_SERVICO (
    ID_ITEM_NOTA_SERVICO  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_ITEM_NOTA          NUMBER(10),
    NUMERO_DRAWNBACK      VARCHAR2(20)
);
