-- The lines of an apportionment table: the part (percentage) of the value each commitment and
-- cost object takes.
CREATE TABLE ZORVA_GER.TABELA_RATEIO_ITEM (
    ID_TABELA_RATEIO_ITEM  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_TABELA_RATEIO       NUMBER(10) NOT NULL,
    CODIGO_EMPENHO         NUMBER(10),
    CODIGO_OBJETO_CUSTO    NUMBER(10),
    PERCENTUAL             NUMBER(7,4)
);
