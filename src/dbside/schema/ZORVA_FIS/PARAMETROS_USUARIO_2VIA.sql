-- Database users allowed to reprint documents for real (others get a draft).
CREATE TABLE ZORVA_FIS.PARAMETROS_USUARIO_2VIA (
    USUARIO  VARCHAR2(30) NOT NULL PRIMARY KEY
);
