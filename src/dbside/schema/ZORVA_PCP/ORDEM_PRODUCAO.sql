-- Production orders of a production table, with the slaughter date and SIF of their raw material.
CREATE TABLE ZORVA_PCP.ORDEM_PRODUCAO (
    ID_ORDEM_PRODUCAO  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_TABELA_PCP      NUMBER(10),
    DATA_ABATE         DATE,
    SIF                VARCHAR2(10),
    -- The product the order makes and the warehouse it goes to.
    SEQUENCIAL_PRODUTO   NUMBER(10),
    CODIGO_ALMOXARIFADO  NUMBER(10)
);
