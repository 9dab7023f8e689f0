-- The freight payment of a manifest: the payer (ZORVA_VEN.ENTIDADE), the contract value, cash (0)
-- or term (1) payment and the bank or PIX key that receives it.
CREATE TABLE ZORVA_FIS.MDFE_PAGAMENTO_FRETE (
    ID_MDFE_PAGAMENTO_FRETE         NUMBER(10) NOT NULL PRIMARY KEY,
    ID_MDFE                         NUMBER(10) NOT NULL,
    ID_RESPONSAVEL_PAGAMENTO        NUMBER(10),
    VALOR_CONTRATO                  NUMBER(15,2),
    TRANSPORTE_ALTO_DESEMPENHO      NUMBER(1),
    TIPO_PAGAMENTO                  NUMBER(1),
    CHAVE_PIX                       VARCHAR2(60),
    CODIGO_BANCO                    VARCHAR2(5),
    AGENCIA                         VARCHAR2(10),
    DIGITO_AGENCIA                  VARCHAR2(2),
    CNPJ_EPEF                       VARCHAR2(14),
    VALOR_ADIANTAMENTO              NUMBER(15,2),
    PERMITE_ANTECIPAR_ADIANTAMENTO  NUMBER(1),
    ANTECIPACAO_PARCELA             NUMBER(1)
);
