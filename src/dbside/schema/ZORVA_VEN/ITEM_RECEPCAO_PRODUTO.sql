CREATE TABLE ZORVA_VEN.ITEM_RECEPCAO_PRODUTO (
    ID_ITEM_RECEPCAO_PRODUTO  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_RECEPCAO_PRODUTO       NUMBER(10),
    NUMERO_CAIXA              NUMBER(15),
    -- Slaughter date and SIF of the received raw material.
    DATA_ABATE  DATE,
    SIF         VARCHAR2(10),
    -- The product received, its warehouse, quantity and weight.
    SEQUENCIAL_PRODUTO   NUMBER(10),
    CODIGO_ALMOXARIFADO  NUMBER(10),
    QUANTIDADE           NUMBER(15,3),
    PESO                 NUMBER(15,3)
);
