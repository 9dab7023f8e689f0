-- Voided ranges of NF-e and NFS-e numbers of a company, one row per voiding, as the CT-e's:
-- NUMERO_PROTOCOLO once the authority confirmed it. INDICADOR_OPERACAO 0 entry, 1 exit.
CREATE TABLE ZORVA_MAT.INUTILIZACAO_NFE (
    ID_INUTILIZACAO_NFE  NUMBER(10) NOT NULL PRIMARY KEY,
    SERIE                VARCHAR2(3),
    NUMERO_INICIAL       NUMBER(9),
    NUMERO_FINAL         NUMBER(9),
    DATA_CRIACAO         DATE,
    USUARIO_CRIACAO      VARCHAR2(30),
    MOTIVO               VARCHAR2(255),
    CODIGO_EMPRESA       NUMBER(4),
    NUMERO_PROTOCOLO     VARCHAR2(30),
    INDICADOR_OPERACAO   NUMBER(1)
);
