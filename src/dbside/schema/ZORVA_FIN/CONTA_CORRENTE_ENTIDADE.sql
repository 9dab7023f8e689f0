-- The bank accounts of an entity, and those through which it pays another one (the favoured
-- entity); ATIVA = 1 marks the usable ones. TIPO_PESSOA: the favoured party's person type, J
-- company or F person. The agency and the account are text: their leading zeros count.
CREATE TABLE ZORVA_FIN.CONTA_CORRENTE_ENTIDADE (
    ID_CONTA_CORRENTE_ENTIDADE  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_ENTIDADE                 NUMBER(10),
    CODIGO_BANCO                NUMBER(5),
    AGENCIA                     VARCHAR2(10),
    DIGITO_AGENCIA              VARCHAR2(2),
    CONTA                       VARCHAR2(20),
    DIGITO_CONTA                VARCHAR2(2),
    ATIVA                       NUMBER(1),
    ID_ENTIDADE_FAVORECIDO      NUMBER(10),
    TIPO_PESSOA                 VARCHAR2(1)
);
