-- Accounts of the finance module (ledger accounts when the chart of accounts is unified).
CREATE TABLE ZORVA_GER.EMPENHO (
    CODIGO_EMPENHO            NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO                 VARCHAR2(100),
    CODIGO_GRUPO_EMPENHO      NUMBER(10),
    ATIVO                     NUMBER(1),
    TIPO_EMPENHO_FINANCEIRO   NUMBER(1)
);
