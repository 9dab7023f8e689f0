-- The modality codes (formas de lançamento) a paying bank offers, where the bank's list is kept
-- as data rather than fixed by the payment screens.
CREATE TABLE ZORVA_FIN.MODALIDADE_PAGAMENTO_BANCO (
    CODIGO_BANCO          NUMBER(5) NOT NULL,
    MODALIDADE_PAGAMENTO  VARCHAR2(3) NOT NULL,
    DESCRICAO_MODALIDADE  VARCHAR2(100),
    TIPO                  VARCHAR2(10),
    EVIAR_OBSERVACAO      NUMBER(1),
    PRIMARY KEY (CODIGO_BANCO, MODALIDADE_PAGAMENTO)
);
