-- Bank accounts through which an entity pays another one (the favoured entity). ATIVA 1: usable.
-- TIPO_PESSOA: the favoured party's person type, J company or F person.
CREATE TABLE ZORVA_FIN.CONTA_CORRENTE_ENTIDADE (
    ID_CONTA_CORRENTE_ENTIDADE  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_ENTIDADE                 NUMBER(10),
    ID_ENTIDADE_FAVORECIDO      NUMBER(10),
    CODIGO_BANCO                NUMBER(5),
    CODIGO_AGENCIA              VARCHAR2(10),
    DIGITO_AGENCIA              VARCHAR2(2),
    CONTA_CORRENTE              VARCHAR2(20),
    DIGITO_CONTA                VARCHAR2(2),
    TIPO_PESSOA                 VARCHAR2(1),
    ATIVA                       NUMBER(1)
);
