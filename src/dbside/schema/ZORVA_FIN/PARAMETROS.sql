-- Financial parameters of each company. ENVIAR_EMAIL_BOLETO: 1 to send the boletos with the
-- electronic documents' e-mails.
CREATE TABLE ZORVA_FIN.PARAMETROS (
    CODIGO_EMPRESA       NUMBER(4) NOT NULL PRIMARY KEY,
    ENVIAR_EMAIL_BOLETO  NUMBER(1)
);
