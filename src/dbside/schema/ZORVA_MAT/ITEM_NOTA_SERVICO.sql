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
    CODIGO_NATUREZA_OPERACAO  NUMBER(10),
    -- Items of a manual outbound note.
    SEQUENCIAL_NOTA       NUMBER(10),
    SEQUENCIAL_PRODUTO    NUMBER(10),
    DESCRICAO             VARCHAR2(120),
    UNIDADE               VARCHAR2(6),
    QUANTIDADE            NUMBER(15,4),
    PESO                  NUMBER(15,3),
    MARCA                 VARCHAR2(60)
);
