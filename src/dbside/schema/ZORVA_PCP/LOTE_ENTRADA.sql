-- Production lots: boxes and quarters made or received, with their dates, tares and the
-- production table they came from.
CREATE TABLE ZORVA_PCP.LOTE_ENTRADA (
    ID_LOTE_ENTRADA            NUMBER(10) NOT NULL PRIMARY KEY,
    ID_TABELA_PCP              NUMBER(10),
    NUMERO_CAIXA               VARCHAR2(30),
    DATA_PRODUCAO              DATE,
    DATA_VALIDADE              DATE,
    DATA_ABATE                 DATE,
    CODIGO_SIF                 VARCHAR2(10),
    ID_PALLET_EXPEDICAO        VARCHAR2(20),
    ID_ITEM_RECEPCAO_PRODUTO   NUMBER(10),
    QUANTIDADE                 NUMBER(15,3),
    TARA_TOTAL                 NUMBER(15,3),
    -- The deboning weighing that consumed the lot (a carcass quarter).
    ID_PESAGEM_DESOSSA  NUMBER(10),
    -- The lot's product, warehouse and weight.
    SEQUENCIAL_PRODUTO   NUMBER(10),
    CODIGO_ALMOXARIFADO  NUMBER(10),
    PESO                 NUMBER(15,3)
);
