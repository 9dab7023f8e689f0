-- Commitments: the finance module's accounts (ledger accounts when the chart of accounts is
-- unified), that receivable titles are booked to and payable titles split over.
-- TIPO_EMPENHO_FINANCEIRO 1: used by the finance area.
CREATE TABLE ZORVA_GER.EMPENHO (
    CODIGO_EMPENHO           NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO                VARCHAR2(100),
    ATIVO                    NUMBER(1),
    TIPO_EMPENHO_FINANCEIRO  NUMBER(1),
    CODIGO_GRUPO_EMPENHO     NUMBER(10)
);
