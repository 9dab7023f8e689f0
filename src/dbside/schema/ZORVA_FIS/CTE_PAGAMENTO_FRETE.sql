-- Freight payment of a CT-e. TIPO_PAGAMENTO 0 cash, 1 by instalments; ANTECIPACAO_PARCELA
-- "0" no advance, "1" advance allowed, "2" advance after confirmation.
CREATE TABLE ZORVA_FIS.CTE_PAGAMENTO_FRETE (
    ID_CTE_PAGAMENTO_FRETE          NUMBER(10) NOT NULL PRIMARY KEY,
    ID_CTE                          NUMBER(10) NOT NULL,
    ID_RESPONSAVEL_PAGAMENTO        NUMBER(10),
    TIPO_PAGAMENTO                  NUMBER(1),
    VALOR_TOTAL_FRETE               NUMBER(15,2),
    CNPJ_EPEF                       VARCHAR2(18),
    CODIGO_BANCO                    NUMBER(5),
    AGENCIA                         VARCHAR2(10),
    DIGITO_AGENCIA                  VARCHAR2(2),
    CHAVE_PIX                       VARCHAR2(100),
    VALOR_CONTRATO                  NUMBER(15,2),
    VALOR_ADIANTAMENTO              NUMBER(15,2),
    TRANSPORTE_ALTO_DESEMPENHO      NUMBER(1),
    PERMITE_ANTECIPAR_ADIANTAMENTO  NUMBER(1),
    ANTECIPACAO_PARCELA             VARCHAR2(1)
);
CREATE INDEX ZORVA_FIS.IX_CTE_PAGAMENTO_FRETE_CTE ON ZORVA_FIS.CTE_PAGAMENTO_FRETE (ID_CTE);
