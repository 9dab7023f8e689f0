-- Voided ranges of CT-e numbers of an issuer, one row per voiding: written before the manager is
-- asked, NUMERO_PROTOCOLO once the authority confirmed it (rows without a protocol were never
-- confirmed, or their protocol could not be stored: see the dialog's message).
CREATE TABLE ZORVA_FIS.CTE_INUTILIZACAO (
    ID_CTE_INUTILIZACAO  NUMBER(10) NOT NULL PRIMARY KEY,
    SERIE                NUMBER(3),
    NUMERO_INICIAL       NUMBER(9),
    NUMERO_FINAL         NUMBER(9),
    DATA_CRIACAO         DATE,
    USUARIO_CRIACAO      VARCHAR2(30),
    MOTIVO               VARCHAR2(255),
    CODIGO_EMPRESA       NUMBER(4),
    NUMERO_PROTOCOLO     VARCHAR2(30),
    ID_ENTIDADE_EMIT     NUMBER(10)
);
