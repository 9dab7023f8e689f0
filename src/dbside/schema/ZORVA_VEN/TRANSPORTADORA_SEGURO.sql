-- A carrier's cargo-insurance contracts: the insurer, until when the policy is valid and its
-- limits. A CT-e whose issuer answers for the insurance is covered while its cargo value stays
-- within VALOR_LIMITE_APOLICE of a contract still valid.
CREATE TABLE ZORVA_VEN.TRANSPORTADORA_SEGURO (
    ID_TRANSPORTADORA_SEGURO   NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_TRANSPORTADORA  NUMBER(10) NOT NULL,
    ID_SEGURADORA              NUMBER(10) NOT NULL,
    NUMERO_APOLICE             VARCHAR2(20),
    DATA_VALIDADE              DATE,
    VALOR_LIMITE_APOLICE       NUMBER(15,2),
    VALOR_LIMITE_FRACIONADO    NUMBER(15,2)
);
CREATE INDEX ZORVA_VEN.IX_TRANSP_SEGURO_TRANSP ON ZORVA_VEN.TRANSPORTADORA_SEGURO (SEQUENCIAL_TRANSPORTADORA);
