-- Currency indexes: name and the symbol printed before amounts (CIFRA).
CREATE TABLE ZORVA_FIN.INDICE (
    CODIGO_INDICE  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO      VARCHAR2(60),
    CIFRA          VARCHAR2(5),
    MASCARA        VARCHAR2(20)
);
