-- The bank accounts of an entity; ATIVA = 1 marks the usable ones.
CREATE TABLE ZORVA_FIN.CONTA_CORRENTE_ENTIDADE (
    ID_CONTA_CORRENTE_ENTIDADE  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_ENTIDADE                 NUMBER(10),
    CODIGO_BANCO                NUMBER(5),
    AGENCIA                     VARCHAR2(10),
    DIGITO_AGENCIA              VARCHAR2(2),
    CONTA                       VARCHAR2(20),
    DIGITO_CONTA                VARCHAR2(2),
    ATIVA                       NUMBER(1)
);
