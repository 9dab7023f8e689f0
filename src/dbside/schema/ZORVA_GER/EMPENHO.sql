-- Commitments (budget lines) that payable titles are split over. TIPO_EMPENHO_FINANCEIRO 1: used
-- by the finance area.
-- Accounts of the finance module (ledger accounts when the chart of accounts is unified).
CREATE TABLE ZORVA_GER.EMPENHO (
    CODIGO_EMPENHO           NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO                VARCHAR2(100),
    ATIVO                    NUMBER(1),
    TIPO_EMPENHO_FINANCEIRO  NUMBER(1),
    ID_GRUPO_EMPENHO         NUMBER(10),
    CODIGO_GRUPO_EMPENHO      NUMBER(10)
);
