-- Products sold at the points of sale.
CREATE TABLE ZORVA_PDV.PRODUTO (
    ID_PRODUTO                    NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_PRODUTO                VARCHAR2(20),
    DESCRICAO                     VARCHAR2(120),
    CODIGO_UNIDADE_MEDIDA         VARCHAR2(6),
    ID_CLASSIFICACAO_FISCAL       NUMBER(10)
);
