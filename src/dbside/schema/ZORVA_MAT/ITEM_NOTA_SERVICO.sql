-- Service rows of an NF-e item made by hand, with the drawback act that covers it.
CREATE TABLE ZORVA_MAT.ITEM_NOTA_SERVICO (
    ID_ITEM_NOTA_SERVICO  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_ITEM_NOTA          NUMBER(10),
    NUMERO_DRAWNBACK      VARCHAR2(20),
    -- The service taxes of the item (percentages) and its nature of operation.
    ALIQUOTA_ISSQN_NFE        NUMBER(7,4),
    CSLL                      NUMBER(7,4),
    IRRF                      NUMBER(7,4),
    INSS                      NUMBER(7,4),
    CODIGO_NATUREZA_OPERACAO  NUMBER(10)
);
