-- The users that may record an occurrence kind; a kind without rows is open to every user.
CREATE TABLE ZORVA_FIN.OCORRENCIA_PAGAR_USUARIO (
    ID_OCORRENCIA_PAGAR  NUMBER(10) NOT NULL,
    USUARIO              VARCHAR2(30) NOT NULL
);
